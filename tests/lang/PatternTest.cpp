#include "lang/Pattern.h"

#include <gtest/gtest.h>
