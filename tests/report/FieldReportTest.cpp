#include "report/FieldReport.h"

#include <gtest/gtest.h>
