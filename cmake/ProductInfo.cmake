# The name, maker and version every window and file shows, set here once
# for the program and for the fuzz project.
set(FERRANO_PROGRAM_NAME "Ferrano calculation")
set(FERRANO_MAKER_NAME "Kavro Security Systems")
set(FERRANO_VERSION 1.1)
# The day this version was released; the software catalogue lists it.
set(FERRANO_RELEASE_DATE 2026-12-12)
# The desktop's name for the program, in the maker's reverse domain: it
# names the desktop entry, the icon and the catalogue entry.
set(FERRANO_APPLICATION_ID com.kavro.Ferrano)

# Writes core/ProductInfo.h below directory.
function(ferrano_write_product_info directory)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../core/ProductInfo.h.in ${directory}/core/ProductInfo.h @ONLY)
endfunction()
