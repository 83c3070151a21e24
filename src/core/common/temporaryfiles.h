#pragma once

namespace termsift {

// Temporary files that must not outlive the process: on SIGINT, SIGTERM or SIGHUP every
// registered file is unlinked before the signal takes its course (the handler installed before,
// or the default action). Signals that were ignored when the first file was registered stay
// ignored. At most 16 files are covered at a time; a file beyond that is simply not covered.
// A name is at most 255 bytes long.
//   const int slot = RegisterTemporaryFile(directoryDescriptor, ".tsAbc123");
//   ...
//   UnregisterTemporaryFile(slot);
int RegisterTemporaryFile(int directoryDescriptor, const char* name);
void UnregisterTemporaryFile(int slot);  // a slot of -1 is accepted and ignored

// Ignores SIGXFSZ unless the program handles it, so that a write beyond the file-size limit fails
// with EFBIG, which the writer can act on (remove its temporary file, cut back an append), rather
// than end the process in the middle of a row.
void TreatFileSizeLimitAsWriteError();

}  // namespace termsift
