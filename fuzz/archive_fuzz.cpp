// plat::Archive reading: numbers, texts with every length-prefix form and objects by reference through
// the class registry. The input's first bytes choose the reads; the rest is archive data.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "orbhold/scoll/card_collection.h"
#include "orbhold/scost/spell_cost.h"
#include "platform/core/archive.h"

namespace {

// Objects made while reading one input; each is deleted once at the end.
std::set<plat::Serializable*>* g_arena = nullptr;

void Keep(plat::Serializable* o) {
    if (o)
        g_arena->insert(o);
}

// Nodes whose Serialize is running: the archive deletes them itself when their reading throws, so a
// reference to one of them is not kept by a child's reader.
std::vector<const plat::Serializable*> g_reading;

// A node that reads a schema-dependent number of children by reference (cycles allowed: the children are
// not owned by the node).
class FuzzNode : public plat::Serializable {
public:
    static constexpr const char* kClassName = "FuzzNode";
    const char* ClassName() const override { return kClassName; }
    void Serialize(plat::Archive& ar) override {
        struct Reading {
            explicit Reading(const plat::Serializable* o) { g_reading.push_back(o); }
            ~Reading() { g_reading.pop_back(); }
        } reading(this);
        const int32_t schema = ar.GetObjectSchema();
        m_name = ar.ReadString();
        const uint32_t children = static_cast<uint32_t>(schema) % 4;
        for (uint32_t i = 0; i < children; ++i) {
            plat::Serializable* child = ar.ReadObject();
            if (std::find(g_reading.begin(), g_reading.end(), child) == g_reading.end())
                Keep(child);
        }
    }

private:
    std::string m_name;
};

void RegisterClasses() {
    RegisterCollectionClasses();
    if (!plat::ClassRegistry::Find(CSpellCost::kClassName))
        RegisterSpellCostClass();
    if (!plat::ClassRegistry::Find(FuzzNode::kClassName))
        plat::ClassRegistry::Register<FuzzNode>(FuzzNode::kClassName, 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    static const bool registered = (RegisterClasses(), true);
    (void)registered;
    if (size < 2)
        return 0;
    // Byte 0: how many operation bytes follow; they select the reads in turn.
    const size_t ops = std::min<size_t>(data[0] % 16 + 1, size - 1);
    const uint8_t* op = data + 1;
    std::set<plat::Serializable*> arena;
    g_arena = &arena;
    plat::Archive ar{std::span<const uint8_t>(data + 1 + ops, size - 1 - ops)};
    try {
        for (size_t i = 0; i < ops * 4 && !ar.IsBufferEmpty(); ++i) {
            switch (op[i % ops] % 9) {
            case 0:
                (void)ar.ReadString();
                break;
            case 1:
                Keep(ar.ReadObject());
                break;
            case 2:
                Keep(ar.ReadObjectAs<CCardCollection>());
                break;
            case 3:
                Keep(ar.ReadObjectAs<CSpellCost>());
                break;
            case 4:
                (void)ar.ReadInt32();
                break;
            case 5:
                (void)ar.ReadSize();
                break;
            case 6:
                (void)ar.ReadDouble();
                break;
            case 7: {
                uint8_t buf[16];
                ar.ReadBytes(buf, op[i % ops] % 17);
                break;
            }
            case 8:
                ar.SetObjectSchema(static_cast<int32_t>(op[i % ops]) - 128);
                break;
            }
        }
    } catch (const plat::ArchiveError&) {
        // refused cleanly
    }
    for (plat::Serializable* o : arena)
        delete o;
    g_arena = nullptr;
    return 0;
}
