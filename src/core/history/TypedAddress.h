#pragma once

#include "EngineDefinitions.h"

#include <QString>

namespace keo {

// The engine named by the definitions, else Google France.
DefaultEngine DefaultSearchEngine(const EngineDefinitions& definitions);

// Whether the text typed names an address (with or without its scheme) rather than words.
bool IsAddress(const QString& typed);

// The address to show for the text typed: the address itself (http:// when it names no
// scheme), or the default engine's search of the words. Empty for an empty text.
QString TypedAddress(const QString& typed, const EngineDefinitions& definitions);

} // namespace keo
