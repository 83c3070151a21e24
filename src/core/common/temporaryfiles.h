#pragma once

namespace termsift {

// Temporary files that must not outlive the process: on SIGINT, SIGTERM, SIGHUP or SIGXFSZ every
// registered file is unlinked before the signal takes its course (the handler installed before,
// or the default action). Signals that were ignored when the first file was registered stay
// ignored. At most 16 files are covered at a time; a file beyond that is simply not covered.
//   const int slot = RegisterTemporaryFile(directoryDescriptor, ".tsAbc123");
//   ...
//   UnregisterTemporaryFile(slot);
int RegisterTemporaryFile(int directoryDescriptor, const char* name);
void UnregisterTemporaryFile(int slot);  // a slot of -1 is accepted and ignored

}  // namespace termsift
