#pragma once
// The shared temporary folder under the name the files, headless and end-to-end tests use.

#include "support/temp_folder.h"

using support::TempFolder;
