#pragma once

namespace termsift::cli {

// The decimal separator of the user's locale (LC_NUMERIC and friends); "." when it is not a
// single character. Leaves the C library's number formatting in the "C" locale.
char16_t LocaleDecimalSeparator();

}  // namespace termsift::cli
