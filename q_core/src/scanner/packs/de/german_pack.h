// The German language pack.
#pragma once

#include "scanner/language_pack.h"

namespace quillet {

// Built on first use; its detectors are attached by the pack registry.
const LanguagePack& german_pack();

}  // namespace quillet
