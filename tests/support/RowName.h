#pragma once

// The name a row of a parameterised test runs under: the row's own name
// member, so that a failure names the case rather than its index.

#include <gtest/gtest.h>

#include <string>

namespace ferrano {

template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

} // namespace ferrano
