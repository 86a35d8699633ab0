// Pile markers of a deck: a caption and the place of the pile's tile. The game only keeps, copies and
// stores them; the deck builder gives them meaning.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/archive.h"

class CCardPile : public plat::Serializable {
public:
    static constexpr const char* kClassName = "CCardPile";
    static constexpr int kClassSchema = 1;

    CCardPile() = default;
    CCardPile(std::string name, int32_t position) : m_name(std::move(name)), m_position(position) {}
    CCardPile(const CCardPile&) = default;
    CCardPile& operator=(const CCardPile&) = default;
    ~CCardPile() override = default;

    const char* ClassName() const override { return kClassName; }
    // Stores or loads (name, position) when the archive's object schema is 21 or 30; otherwise nothing.
    // The schema is left set on the archive.
    void Serialize(plat::Archive& ar) override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int32_t GetPosition() const { return m_position; }
    void SetPosition(int32_t position) { m_position = position; }

    bool operator==(const CCardPile& o) const { return m_name == o.m_name && m_position == o.m_position; }

private:
    std::string m_name = "Pile";
    int32_t m_position = 0;
};

using CCardPileList = std::vector<CCardPile>;

// "pile[<position>]:<name>".
std::ostream& WritePileText(std::ostream& os, const CCardPile& pile);
// Reads the text form; a text that does not begin "pile[" leaves the pile unchanged.
std::istream& ReadPileText(std::istream& is, CCardPile& pile);
