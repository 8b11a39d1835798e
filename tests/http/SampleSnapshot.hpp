/*
 * Builds a fixed snapshot for the routes and server tests: an open document with reception on and
 * two instruments. The first, at address 7, has an alarm, a link and received values. The second,
 * at address 12, is a copy of it with no link, no alarm and no readings received. The snapshot
 * also holds two receive_readings counters and a last communication time of 1000.
 */
#pragma once
// A snapshot of two instruments made by hand, for the routes and server tests.

#include <memory>

#include "http/StatusSnapshot.hpp"

namespace Velmara::Test {

inline std::shared_ptr<StatusSnapshot> SampleSnapshot() {
  auto snap = std::make_shared<StatusSnapshot>();
  snap->open_ = true;
  snap->rxOn_ = true;
  snap->title_ = "plant.vlxd";
  snap->language_ = "en";
  snap->header_ = {"Name", "Link", "Alarm", "Status"};
  InstrumentState cold;
  cold.address_ = 7;
  cold.lostLinkDelay_ = 600;
  // The name contains a quote and angle brackets, and the same text is reused as the first cell of
  // the row.
  cold.name_ = "Cold \"room\" <1>";
  cold.model_ = "K631B5";
  cold.link_ = 3;
  cold.linkText_ = "link";
  cold.alarmCode_ = 5;
  cold.alarmText_ = "High temperature";
  cold.row_ = {cold.name_, "link", "5 - High temperature", "T: 4.5 - RH: 91.0"};
  cold.colours_ = {Rgb{}, kDarkGreen, kRed, Rgb{}};
  cold.lastReadings_ = 1000;
  cold.params_ = {{"ROOM_TEMP", "Room temperature", "celsius", true, true, 4.5, "4.5"},
                  {"ROOM_RH", "Room humidity", "percent", true, true, 91.0, "91.0"},
                  {"SET_TEMP", "Set point", "celsius", false, false, 0, ""}};
  // The copy keeps the first instrument's lost-link delay and parameter list, and the lines below
  // change only what differs.
  InstrumentState ripe = cold;
  ripe.address_ = 12;
  ripe.name_ = "Ripening";
  ripe.model_ = "K633B1";
  ripe.link_ = 0;
  ripe.alarmCode_ = 0;
  ripe.lastReadings_ = 0;
  ripe.linkText_ = "to check";
  ripe.alarmText_ = "No alarm";
  ripe.row_ = {"Ripening", "to check", "No alarm", "T: *** - RH: ***"};
  ripe.colours_ = {Rgb{}, kGrey, kGrey, kGrey};
  // Only the two reading values are marked as not received; the third parameter was already marked
  // as not received.
  ripe.params_[0].received_ = false;
  ripe.params_[1].received_ = false;
  snap->instruments_ = {cold, ripe};
  snap->ops_[{"receive_readings", "ok"}] = 3;
  snap->ops_[{"receive_readings", "failed"}] = 1;
  snap->lastComm_ = 1000;
  return snap;
}

}  // namespace Velmara::Test
