/*
 * Throws an error naming the word, converted to UTF-8 and passed through ElidedText, the file and
 * the limit the count would pass.
 */
#include "core/corpus/counts/countoverflow.h"

#include <string>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"

namespace termsift {

void ThrowCountOverflow(std::u16string_view word, const std::string& file) {
  throw Error("The count of the word type \"" + ElidedText(ToUtf8(word)) + "\" in the file \"" +
              file + "\" would pass " + std::to_string(kMaxCount) + ".");
}

}  // namespace termsift
