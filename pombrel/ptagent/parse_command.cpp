/*
 * Splits a '#' line into keyword and argument, tries it locally first and relays it otherwise.
 */
#include "pombrel/ptagent/parse_command.h"

#include "pombrel/ptdata/program_identity.h"
#include "pombrel/ptmessageservice/dispatcher.h"
#include "pombrel/pttext/escaper.h"

namespace PT {

bool JParseVarneCommand::ParseCommand(const std::string& text) {
    if (text.empty() || text[0] != '#')
        return false;
    size_t end = text.find(' ');
    const std::string keyword = text.substr(0, end);
    std::string argument;
    // Only one blank is removed; further ones stay in the argument.
    if (end != std::string::npos)
        argument = text.substr(end + 1);
    if (RunLocalCommand(keyword, argument))
        return true;
    std::string error;
    if (!RelayCommand(keyword, argument, GetCommandRights(), error))
        ShowCommandError(error);
    return true;
}

bool RelayCommand(const std::string& keyword, const std::string& argument, int rights, std::string& error) {
    bool permitted = true;
    if (rights != 0 && keyword == "#talk") {
        // Leading blanks are skipped, so "#talk  #go" still counts as a nested command. The mask
        // is 10: rights of 8 pass, rights of 4 are refused.
        const size_t first = argument.find_first_not_of(' ');
        if (first != std::string::npos && argument[first] == '#')
            permitted = (rights & kPrivilegedRights) != 0;
    }
    if (!permitted) {
        error = "Permission denied.";
        return false;
    }
    if (!GetDispatcher()->SendPriv("#" + GetProductName(), keyword, GetMessageEscaper().Escape(argument))) {
        error = "Send failed!";
        return false;
    }
    return true;
}

} // namespace PT
