#pragma once
// QCustomPlot's header writes the Qt keywords that this project turns off (QT_NO_KEYWORDS);
// they are defined for that header only.

#include <QtCore/qglobal.h>
#include <QtCore/qobjectdefs.h>

#define signals Q_SIGNALS
#define slots Q_SLOTS
#define emit Q_EMIT
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef signals
#undef slots
#undef emit
#undef foreach
