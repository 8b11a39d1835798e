#pragma once
// The library's XML input archive, reading tags, class information and values straight
// from the UTF-8 text in memory. The stock reader runs a general XML grammar one wide
// character at a time through a stream, which made opening a large network slow; the
// library's class machinery (class information, versions, wrappers) is kept as it is.
// Included by sources only.

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/mpl/assert.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/wrapper.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Velmara {

class DocWIArchive : public boost::archive::detail::common_iarchive<DocWIArchive> {
  using Base = boost::archive::detail::common_iarchive<DocWIArchive>;

 public:
  // `body` is the text inside the archive's root element (no header is read); it starts
  // at `offset` of the file, which error messages count from. The text must outlive the
  // archive. A fault in the text throws std::runtime_error naming the element and offset.
  // In `textMode` (a file written in text mode) a CR LF inside a text is read as LF.
  DocWIArchive(std::string_view body, std::size_t offset, bool textMode,
               unsigned flags = boost::archive::no_header);

  // Throws unless only blanks follow the objects read.
  void ExpectEnd();

  // What the library calls. Names are checked on both tags, so a renamed or misplaced
  // element is an error rather than a silently skipped value.
  void load_start(const char* name);
  void load_end(const char* name);

  template <class T>
  void load_override(const boost::serialization::nvp<T>& t) {
    load_start(t.name());
    Base::load_override(t.value());
    load_end(t.name());
  }
  // Only wrappers (named values, arrays, binary data) may arrive here unnamed.
  template <class T>
  void load_override(T& t) {
    BOOST_MPL_ASSERT((boost::serialization::is_wrapper<T>));
    Base::load_override(t);
  }
  // Class information comes from the attributes of the last start tag that had them.
  void load_override(boost::archive::class_id_type& t) {
    t = boost::archive::class_id_type(classId_);
  }
  void load_override(boost::archive::class_id_optional_type&) {}
  void load_override(boost::archive::object_id_type& t) {
    t = boost::archive::object_id_type(objectId_);
  }
  void load_override(boost::archive::version_type& t) {
    t = boost::archive::version_type(version_);
  }
  void load_override(boost::archive::tracking_type& t) {
    t = boost::archive::tracking_type(tracking_);
  }
  void load_override(boost::archive::class_name_type& t);

  template <class T>
  void load(T& t) {
    static_assert(std::is_arithmetic_v<T>, "no text form for this type");
    if constexpr (std::is_same_v<T, bool>) {
      const std::uint64_t v = ReadUnsigned(1);
      t = v != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
      t = static_cast<T>(ReadFloat(std::is_same_v<T, float>));
    } else if constexpr (std::is_signed_v<T>) {
      t = static_cast<T>(ReadSigned(static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                    static_cast<std::int64_t>(std::numeric_limits<T>::max())));
    } else {
      t = static_cast<T>(ReadUnsigned(static_cast<std::uint64_t>(std::numeric_limits<T>::max())));
    }
  }
  void load(std::wstring& s);
  void load(boost::archive::version_type& t);
  void load(boost::serialization::item_version_type& t);
  void load(boost::serialization::collection_size_type& t);
  // Base64 text, as the library writes binary objects.
  void load_binary(void* address, std::size_t count);

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  bool SkipBlanks();
  std::string_view ReadName();
  void ReadAttribute();
  std::int64_t ReadSigned(std::int64_t min, std::int64_t max);
  std::uint64_t ReadUnsigned(std::uint64_t max);
  double ReadFloat(bool single);
  void EndOfValue();
  char32_t ReadReference(const char* end);

  const char* begin_;
  const char* p_;
  const char* end_;
  std::size_t offset_;
  bool textMode_;
  std::vector<const char*> open_;  // names of the elements being read, for messages
  // Class information, kept from one start tag to the next as the library's reader does.
  std::int_least16_t classId_ = 0;
  std::uint_least32_t objectId_ = 0;
  unsigned version_ = 0;
  bool tracking_ = false;
  std::string className_;
};

}  // namespace Velmara

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Velmara::DocWIArchive)
