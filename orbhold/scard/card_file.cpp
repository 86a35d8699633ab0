/*
 * Loads a card file whole into memory while holding the lock derived from its path, in the order
 * lock, size check, read. Each early exit goes through one helper that stores the reason, if the
 * caller asked for it, and answers nothing.
 */
#include "orbhold/scard/card_file.h"

#include "platform/core/files.h"
#include "platform/core/path_lock.h"
#include "pombrel/ptlog/logstream.h"
#include "pombrel/ptutilities/locked_file.h"

const char* CardFileFailureText(CardFileFailure failure) {
    switch (failure) {
    case CardFileFailure::locked:
        return "locked";
    case CardFileFailure::tooLarge:
        return "too large";
    case CardFileFailure::unreadable:
        return "unreadable";
    default:
        return "";
    }
}

std::optional<std::string> ReadCardFile(const std::string& path, CardFileFailure* failure) {
    auto fail = [failure](CardFileFailure why) {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    plat::PathLock lock(plat::PathLock::NameForPath(path));
    plat::PathLockGuard guard(lock, PT::kLockedFileWaitMs);
    if (!guard.Locked()) {
        Log(kLogSystem) << "Timed out waiting for: " << path << std::endl;
        return fail(CardFileFailure::locked);
    }
    auto size = plat::FileSize(path);
    // An unknown size is no refusal here: the read below then decides between success and
    // unreadable.
    if (size && *size > kMaxCardFileBytes)
        return fail(CardFileFailure::tooLarge);
    auto text = plat::ReadWholeFile(path);
    if (!text)
        return fail(CardFileFailure::unreadable);
    if (failure)
        *failure = CardFileFailure::none;
    return text;
}
