#pragma once

namespace termsift {

// The program's version, as the build sets it in one place (the project's VERSION): "0.1.0".
const char* ProgramVersion();

}  // namespace termsift
