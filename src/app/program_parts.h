#pragma once
// The parts the program hands the main window: one page maker per page
// number, the try-on pre-selection and the collection queries. The program
// and the whole-consultation test build the very same window from them.
#include "shell/main_window.h"

MAIN_WINDOW::PARTS program_parts();
