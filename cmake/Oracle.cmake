# tree-sitter-swift lowered into our tree: the reference parser of the tests, the syntax tools
# and the benchmarks. Only they build it; the kestrivane binary does not link it.
pkg_check_modules(TreeSitter REQUIRED IMPORTED_TARGET tree-sitter)
# The grammar is generated C code: always optimised, never instrumented, no warnings of ours.
add_subdirectory(cmake/grammar)

file(GLOB oracle_sources CONFIGURE_DEPENDS src/syntax/oracle/*.cpp)
add_library(kestrivane_syntax_oracle STATIC ${oracle_sources})
target_link_libraries(kestrivane_syntax_oracle PUBLIC kestrivane_syntax
                                               PRIVATE tree_sitter_swift PkgConfig::TreeSitter)
kestrivane_warnings(kestrivane_syntax_oracle)

# kestrivane-syntax-dump FILE: the tree the rules see (or, with --tree-sitter, the reference's).
add_executable(kestrivane-syntax-dump src/syntax/tools/SyntaxDump.cpp)
target_link_libraries(kestrivane-syntax-dump PRIVATE kestrivane_syntax_oracle)
kestrivane_warnings(kestrivane-syntax-dump)

# Compares the native parser with tree-sitter's tree, file by file (a development tool).
add_executable(kestrivane-syntax-diff src/syntax/tools/SyntaxDiff.cpp)
target_link_libraries(kestrivane-syntax-diff PRIVATE kestrivane_syntax_oracle)
kestrivane_warnings(kestrivane-syntax-diff)
