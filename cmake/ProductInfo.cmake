# The name, maker and version every window and file shows, set here once
# for the program and for the fuzz project.
set(FERRANO_PROGRAM_NAME "Ferrano calculation")
set(FERRANO_MAKER_NAME "Kavro Security Systems")
set(FERRANO_VERSION 1.1)

# Writes core/ProductInfo.h below directory.
function(ferrano_write_product_info directory)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../core/ProductInfo.h.in ${directory}/core/ProductInfo.h @ONLY)
endfunction()
