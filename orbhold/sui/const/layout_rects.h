// The program-wide layout registry: every control of the picture-backed screens is placed by a fixed pixel
// rectangle looked up by control id + 1000 x variant. Static tables are merged into it at start-up.
#pragma once

#include <cstdint>

#include "platform/core/geometry.h"

struct SLayoutRect {
    int32_t key = 0; // 0: skipped
    CRect rect;
};

inline constexpr int32_t LayoutKey(int32_t id, int32_t variant) {
    return id + 1000 * variant;
}

// Merges a table; true when every record was taken. A key already present is a programming error: it
// counts as a failure and the first rectangle stays.
bool RegisterLayoutRects(const SLayoutRect* first, const SLayoutRect* last);
// The rectangle of id + 1000 x variant, or null after reporting "CantFindResId" and the key.
const CRect* GetLayoutRect(int32_t id, int32_t variant = 0);
// The same without the report (callers that only ask whether a rectangle exists).
const CRect* FindLayoutRect(int32_t id, int32_t variant = 0);
// Registers the card library's own table (card dialog fields, remove-cards dialog) once; later calls do
// nothing. True when the table is in the registry.
bool RegisterCardLayoutRects();
// Tests: an empty registry.
void ResetLayoutRegistryForTest();

// Places kept with the card library's table.
const CRect& GetBuildLabelRect();
const CRect& GetVersionLabelRect();
const CPoint& GetManaDlgOrigin();
