#pragma once
// Shared by the try-on tests: the toolkit environment of the portrait tests
// and the try-on records of fitting_records.h.
#include "fitting_records.h"
#include "portrait_test_support.h"
