# FuzzEntries.cmake: the targets' entry functions as one library, shared by the
# libFuzzer executables (fuzz/) and the corpus replay test (tests/fuzz/).
if(NOT TARGET fuzz_entries)
  set(fuzz_dir ${CMAKE_SOURCE_DIR}/fuzz)
  add_library(fuzz_entries STATIC
    ${fuzz_dir}/AccessibleRequestsFuzz.cpp
    ${fuzz_dir}/FuzzFailure.cpp
    ${fuzz_dir}/NotifyHtmlFuzz.cpp
    ${fuzz_dir}/RegistryStoreFuzz.cpp
    ${fuzz_dir}/ResourceImageFuzz.cpp
    ${fuzz_dir}/ShapedTextFuzz.cpp)
  target_include_directories(fuzz_entries PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(fuzz_entries PRIVATE platform_registry platform_resources platform_notify platform_graphics platform_host platform_kernel platform_text
    platform_sdl PkgConfig::SYSTEMD)
endif()
