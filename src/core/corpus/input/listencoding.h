#pragma once

#include <memory>
#include <string>

#include "core/corpus/input/bytesource.h"

namespace termsift {

// While it lives, the files opened for reading on this thread are read in `encoding` (a name
// that CheckEncodingName accepts, which must outlive the scope; kAutoEncoding leaves each
// format's own rule), then the encoding before holds again. zmer sets the encoding of the list
// it reads; threads that count parts of one list take that of the thread that started them.
//   ListEncodingScope scope(encoding);
//   FileChunks chunks(name);  // the file's text decoded from `encoding`, as UTF-8
class ListEncodingScope {
 public:
  explicit ListEncodingScope(const std::string& encoding);
  ListEncodingScope(const ListEncodingScope&) = delete;
  ListEncodingScope& operator=(const ListEncodingScope&) = delete;
  ~ListEncodingScope();

 private:
  const std::string* previous_;
};

// The encoding of the calling thread; kAutoEncoding when none is set.
const std::string& CurrentListEncoding();

// Whether files opened on this thread are decoded from an encoding chosen for their list.
bool ListEncodingChosen();

// `source` as it is, or, when an encoding is chosen for the list, its bytes decoded from that
// encoding into UTF-8.
std::unique_ptr<ByteSource> InListEncoding(std::unique_ptr<ByteSource> source,
                                           const std::string& name);

}  // namespace termsift
