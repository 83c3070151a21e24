/*
 * Keeps, for each thread, a pointer to the encoding chosen for the list being read; scopes set it
 * and put it back, and InListEncoding wraps a source in a transcoder only while it is set.
 */
#include "core/corpus/input/listencoding.h"

#include "core/corpus/input/encodingname.h"
#include "core/corpus/input/transcodingsource.h"

namespace termsift {

namespace {

thread_local const std::string* listEncoding = nullptr;  // nullptr: each format's own rule

}  // namespace

// Keeps the address of `encoding`, not a copy. Nested scopes must end in reverse order, on the
// thread that began them, or previous_ restores the wrong value.
ListEncodingScope::ListEncodingScope(const std::string& encoding) : previous_(listEncoding) {
  listEncoding = IsAutoEncoding(encoding) ? nullptr : &encoding;
}

ListEncodingScope::~ListEncodingScope() {
  listEncoding = previous_;
}

const std::string& CurrentListEncoding() {
  static const std::string automatic(kAutoEncoding);
  return listEncoding != nullptr ? *listEncoding : automatic;
}

bool ListEncodingChosen() {
  return listEncoding != nullptr;
}

std::unique_ptr<ByteSource> InListEncoding(std::unique_ptr<ByteSource> source,
                                           const std::string& name) {
  if (listEncoding == nullptr) {
    return source;
  }
  return NewTranscodingSource(std::move(source), *listEncoding, name);
}

}  // namespace termsift
