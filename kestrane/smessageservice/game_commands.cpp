/*
 * Runs the game's chat commands from one static table that holds each command's name, usage, help
 * and handler. Parse finds the name, wraps the rest of the line in a stream and calls the handler,
 * which reads its own arguments and reports problems through the owner's ithShow. A command given
 * without arguments answers with its own help row. ShowCommands lists the same table, so a new
 * entry is both callable and listed.
 */
#include "kestrane/smessageservice/game_commands.h"

#include <fstream>
#include <istream>
#include <sstream>

#include "platform/loop/presenter.h"
#include "pombrel/ptlog/logstream.h"

namespace {

void ShowHelpRow(IParseGameCommands& owner, const SGameCommand& entry) {
    owner.ithShow(entry.name + " " + entry.usage + "\t", entry.help);
}

// True when only blanks are left.
bool SkipBlanks(std::istream& in) {
    // The blanks are consumed, not just looked at, so the caller's next peek sees the first real
    // character.
    while (in.peek() == ' ' || in.peek() == '\t')
        in.get();
    return in.peek() == std::char_traits<char>::eof();
}

void AddCardsCommand(IParseGameCommands& owner, std::istream& rest, const SGameCommand& entry) {
    if (SkipBlanks(rest)) {
        ShowHelpRow(owner, entry);
        return;
    }
    int count = 1;
    if (rest.peek() == '+') {
        rest.get();
        const int next = rest.peek();
        // The digit test comes before the extraction because >> would also take "+ 3", "+-2" or
        // "++2". A number too large for an int fails the extraction and gets the same message.
        // "+0" passes, and the owner receives a count of 0.
        if (next < '0' || next > '9' || !(rest >> count)) {
            owner.ithShow(kPlusNeedsNumber, std::string());
            return;
        }
    }
    std::string prefix;
    // For "+3 Fire#2" the count is 3 and the prefix "Fire#2"; the label is left in place for the
    // owner to resolve.
    rest >> prefix;
    // Asked after the syntax checks, so help and the '+' message appear even where adding is
    // forbidden.
    if (!owner.MayAddCards()) {
        owner.ithShow("Permission denied.", std::string());
        return;
    }
    owner.AddCards(prefix, count);
}

// "[SML] [OYT] <file>": the box shows the file's text; paragraphs are the trainer's pages.
void MessageBoxCommand(IParseGameCommands& owner, std::istream& rest, const SGameCommand& entry) {
    if (SkipBlanks(rest)) {
        ShowHelpRow(owner, entry);
        return;
    }
    std::string word;
    std::string file;
    uint32_t style = plat::MB_OK;
    while (rest >> word) {
        if (word == "S" || word == "M" || word == "L")
            continue;
        if (word == "Y") {
            style = plat::MB_YESNO;
            continue;
        }
        if (word == "O" || word == "T")
            continue;
        // The first word that is not an option starts the file name, and the rest of the line
        // belongs to it, blanks included: "Y my notes.txt" gives a yes/no box and the file "my
        // notes.txt".
        file = word;
        std::string tail;
        std::getline(rest, tail);
        file += tail;
        break;
    }
    std::ifstream in(file);
    // A line with options alone, such as "Y", gets past the blank test above but leaves the name
    // empty, and ends here like an unreadable file.
    if (file.empty() || !in) {
        owner.ithShow("Error", "Cannot read " + file);
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    plat::ThePresenter().AppBox(text.str(), style);
}

} // namespace

const std::map<std::string, SGameCommand>& CParseGameCommands::Commands() {
    // Built once, on the first call. The map's key order is also the order of the listing, and a
    // second entry with the same name would be dropped by emplace.
    static const std::map<std::string, SGameCommand> table = [] {
        const SGameCommand entries[] = {
            {"#add", "[+<n>] <pre>[#<i>]",
             "If <pre> matches the beginning of exactly 1 card name (case-sensitive), inserts 1 of that card "
             "on top of your deck, or <n> copies if `+<n>` is specified. Otherwise, prints all card names in "
             "the match set, with #<i> labels. Specify <pre>#<i> to disambiguate.",
             &AddCardsCommand},
            {"#jmd", "[SML] [OYT] <file>",
             "Displays message box, size Small | Medium | Large, buttons Ok | Yes,No | Trainer, reading text "
             "from <file> (relative to your Orbhold dir unless absolute). Each paragraph (separated by 2+ "
             "consecutive newlines) becomes 1 Trainer page. Lines within each paragraph are automatically "
             "joined.",
             &MessageBoxCommand},
        };
        std::map<std::string, SGameCommand> map;
        for (const SGameCommand& e : entries)
            map.emplace(e.name, e);
        return map;
    }();
    return table;
}

void CParseGameCommands::ShowCommands() {
    if (!MayShow('g'))
        return;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [name, entry] : Commands())
        lines.emplace_back(entry.name + " " + entry.usage + "\t", entry.help);
    ShowList(*m_owner, "Game commands", lines);
}

bool CParseGameCommands::Parse(const std::string& name, const std::string& rest) {
    // Exact and case-sensitive: neither "#ad" nor "#ADD" finds "#add".
    const auto it = Commands().find(name);
    if (it == Commands().end())
        return false;
    std::istringstream in(rest);
    it->second.handler(*m_owner, in, it->second);
    // True means the name was known, not that the command succeeded, so a line with bad arguments
    // is not treated as an unknown command.
    return true;
}
