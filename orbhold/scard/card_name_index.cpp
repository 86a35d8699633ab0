// The name index: card names of the enabled cards, looked up by prefix.
#include <cctype>
#include <charconv>

#include "orbhold/scard/card_manager.h"
#include "orbhold/scard/card_sets.h"

void CCardManager::SetCardEnabledTest(std::function<bool(int)> test) {
    m_cardEnabled = std::move(test);
    // BuildNameIndex fills only an empty index, so without this the names picked by the previous
    // test would stay. Passing an empty function goes back to the card-set check.
    m_nameIndex.clear();
}

int CCardManager::BuildNameIndex() {
    if (m_nameIndex.empty()) {
        for (const auto& [id, record] : m_table) {
            if (id < 0 || id >= kCardIdLimit)
                continue;
            // By default a card counts when its card set is among the enabled ones.
            if (m_cardEnabled ? !m_cardEnabled(id) : !IsCardSetEnabled(id))
                continue;
            // Cards with the same name share one entry and the last one visited gives the id, so
            // the returned size counts names, not cards.
            m_nameIndex[record.defn.name] = id;
        }
    }
    return static_cast<int>(m_nameIndex.size());
}

std::vector<CardNameMatch> CCardManager::FindCardsByName(std::string_view query) {
    if (query.empty())
        return {};
    BuildNameIndex();
    // The part after '#' picks one match by its position from 0: a prefix with three matches and
    // "#2" gives the third. An empty prefix, as in "#2", matches every indexed name.
    size_t hash = query.find('#');
    std::string prefix(query.substr(0, hash));
    auto lower = [](std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    const std::string lowerPrefix = lower(prefix);
    std::vector<CardNameMatch> matches;
    for (auto it = m_nameIndex.lower_bound(prefix); it != m_nameIndex.end(); ++it) {
        if (!lower(it->first).starts_with(lowerPrefix))
            break;
        matches.emplace_back(it->first, it->second);
    }
    if (matches.empty() || hash == std::string_view::npos)
        return matches;
    std::string_view number = query.substr(hash + 1);
    size_t second = number.find('#');
    if (second != std::string_view::npos)
        number = number.substr(0, second);
    int n = -1;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The number must be all digits and in range. An empty, overflowing or too large one gives no
    // match rather than the whole list.
    if (ec != std::errc() || end != number.data() + number.size() || n < 0 ||
        static_cast<size_t>(n) >= matches.size())
        return {};
    return {matches[static_cast<size_t>(n)]};
}
