// What every card class of every card set writes the same way: its id and name, and the copy an infectious
// class makes of itself.
#pragma once

#include <new>
#include <string>

// A card class's id and name, written once here: the registration reads the id as Class::kId.
#define KS_CARD_IDENTITY(id, name)                                                                           \
    static constexpr int kId = id;                                                                           \
    int GetId() const override {                                                                             \
        return kId;                                                                                          \
    }                                                                                                        \
    std::string GetName() const override {                                                                   \
        return name;                                                                                         \
    }

// The copy an infectious class makes for another minion of the group (the layers copy their own state
// through ReturnClone).
#define KS_CARD_CLONE(Class)                                                                                 \
    CSpell* Clone() override {                                                                               \
        auto* copy = new (std::nothrow) Class(this->GetController());                                        \
        return copy ? this->ReturnClone(copy) : nullptr;                                                     \
    }
