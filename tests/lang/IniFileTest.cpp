#include "lang/IniFile.h"

#include <gtest/gtest.h>
