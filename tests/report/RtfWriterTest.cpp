#include "report/RtfWriter.h"

#include <gtest/gtest.h>
