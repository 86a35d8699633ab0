// The card files that come from the web site or are cached from it (card data, the spell-cost table, a
// player's collection): read whole under the file's path lock, and refused beyond a size no such file
// reaches. Their data lines are read with CServerDataLines (pombrel/pttext/server_data_lines.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Our card files are a few hundred kilobytes; anything near this is not one of them.
inline constexpr uint64_t kMaxCardFileBytes = 16u << 20;

enum class CardFileFailure { none, locked, tooLarge, unreadable };
// "locked", "too large", "unreadable" (empty for none).
const char* CardFileFailureText(CardFileFailure failure);

// The file's bytes, read under its path lock (30 s wait; a time-out is logged). Nothing when it cannot be
// locked, is larger than kMaxCardFileBytes or cannot be read; why goes to *failure.
std::optional<std::string> ReadCardFile(const std::string& path, CardFileFailure* failure = nullptr);
