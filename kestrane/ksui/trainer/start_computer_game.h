// Starting a game against the computer from the contents page: the challenge compose dialog on the game's
// terms, the question of who begins, then the challenge and the launch descriptor go to the document, whose
// session the screen manager then launches.
#pragma once

namespace MV {
class SChallengeData;
}
class CKestraneDoc;

inline constexpr char kInitiativeQuestion[] = "Choose which side begins with Initiative!";
// The buttons of the question, by the answer they give.
inline constexpr const char* kInitiativeButtons[] = {"Random", "Myself", "The AI"};

// The two questions asked before the game.
class IComputerGameQuestions {
public:
    virtual ~IComputerGameQuestions() = default;
    // The challenge compose dialog on the record, modally; 1 (OK) goes on.
    virtual int ComposeChallenge(MV::SChallengeData& challenge) = 0;
    // The button pressed: 0 "Random", 1 "Myself", 2 "The AI".
    virtual int AskInitiative() = 0;
};

// The program's: the compose dialog and the picture message dialog, both over the main window.
class CComputerGameDialogs : public IComputerGameQuestions {
public:
    int ComposeChallenge(MV::SChallengeData& challenge) override;
    int AskInitiative() override;
};

// True when the session was handed to the document. Cancelling the compose dialog hands over nothing.
bool StartComputerGame(CKestraneDoc& doc, IComputerGameQuestions& questions);
// With the program's document and dialogs; false without a document.
bool StartComputerGame();
