/*
 * Keeps a small fixed table of files to delete if a fatal signal ends the process. Registering
 * claims a free slot, fills in the directory descriptor and name, then marks it live; the signal
 * handler unlinks what the live slots name and hands the signal on to the action saved at
 * installation. The handlers go in on the first registration. The caller must keep the directory
 * descriptor open until it has unregistered the slot.
 */
#include "core/common/temporaryfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace termsift {

namespace {

constexpr std::size_t kNameSize = 256;  // a file name's longest, NAME_MAX, and its end

// A slot goes from free to filling to live and back to free. The middle state reserves it for one
// thread while the handler still skips its half-written name.
enum SlotState : int { kFree, kFilling, kLive };

// Plain memory and lock-free atomics only: the signal handler reads these.
struct Slot {
  std::atomic<int> state{kFree};
  int directory = -1;
  std::array<char, kNameSize> name{};
};

std::array<Slot, 16> slots;

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kSignals.size()> previousActions{};

void UnlinkAll() {
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == kLive) {
      ::unlinkat(slot.directory, slot.name.data(), 0);
    }
  }
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  // Unlinking may change errno, which the interrupted code may be about to read.
  const int savedErrno = errno;
  UnlinkAll();
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] != signal) continue;
    const struct sigaction& previous = previousActions[i];
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
      previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signal);
    } else {
      // The default action, once this handler returns and the signal is unblocked.
      ::signal(signal, SIG_DFL);
      ::raise(signal);
    }
  }
  errno = savedErrno;
}

void InstallHandlers() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction current {};
    if (::sigaction(kSignals[i], nullptr, &current) != 0 ||
        ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)) {
      continue;
    }
    // Saved before the new handler goes in, since a signal may arrive at once and the handler then
    // needs the earlier action.
    previousActions[i] = current;
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(kSignals[i], &action, nullptr);
  }
}

}  // namespace

int RegisterTemporaryFile(int directoryDescriptor, const char* name) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  if (std::strlen(name) >= kNameSize) return -1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int expected = kFree;
    if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
      slots[i].directory = directoryDescriptor;
      std::strcpy(slots[i].name.data(), name);
      // The release store pairs with the acquire load in UnlinkAll: a handler that sees the slot
      // live also sees its directory and name.
      slots[i].state.store(kLive, std::memory_order_release);
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TreatFileSizeLimitAsWriteError() {
  static std::once_flag ignored;
  std::call_once(ignored, [] {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
        current.sa_handler == SIG_DFL) {
      ::signal(SIGXFSZ, SIG_IGN);
    }
  });
}

void UnregisterTemporaryFile(int slot) {
  if (slot >= 0) {
    slots[static_cast<std::size_t>(slot)].state.store(kFree, std::memory_order_release);
  }
}

}  // namespace termsift
