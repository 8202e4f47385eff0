# The tree-sitter runtime and the grammars of the code import, compiled from the C sources that
# scripts/setup.sh fetches into third_party/tree-sitter/node_modules (npm ci with the committed
# lock file: the versions are pinned together, so that every grammar's ABI is one the runtime
# reads). Nothing is downloaded here.
set(KP_TREE_SITTER_ROOT ${CMAKE_SOURCE_DIR}/third_party/tree-sitter/node_modules)
set(KP_TREE_SITTER_RUNTIME ${KP_TREE_SITTER_ROOT}/tree-sitter/vendor/tree-sitter/lib)
if(NOT EXISTS ${KP_TREE_SITTER_RUNTIME}/src/lib.c)
    message(FATAL_ERROR "The tree-sitter sources are missing: run scripts/setup.sh "
        "(or 'source scripts/setup.sh && kp_fetch_parsers')")
endif()
enable_language(C)

# Folder under node_modules: the name the grammar's C function ends in.
set(KP_GRAMMARS
    tree-sitter-python:python
    tree-sitter-java:java
    tree-sitter-c:c
    tree-sitter-cpp:cpp
    tree-sitter-c-sharp:c_sharp
    tree-sitter-javascript:javascript)

set(kp_ts_sources ${KP_TREE_SITTER_RUNTIME}/src/lib.c)
foreach(grammar ${KP_GRAMMARS})
    string(REPLACE ":" ";" parts ${grammar})
    list(GET parts 0 folder)
    set(src ${KP_TREE_SITTER_ROOT}/${folder}/src)
    list(APPEND kp_ts_sources ${src}/parser.c)
    if(EXISTS ${src}/scanner.c)
        list(APPEND kp_ts_sources ${src}/scanner.c)
    endif()
    # Each grammar includes its own "tree_sitter/parser.h".
    set_source_files_properties(${src}/parser.c ${src}/scanner.c PROPERTIES INCLUDE_DIRECTORIES ${src})
endforeach()

# Third-party C: no warnings of ours, no sanitizers (the fuzz build instruments our walkers).
# The grammars are mostly tables; optimising them costs minutes of compiling and gains little,
# while the runtime is small and parses faster optimised.
add_library(kp_treesitter STATIC ${kp_ts_sources})
set_target_properties(kp_treesitter PROPERTIES C_STANDARD 11 POSITION_INDEPENDENT_CODE ON)
target_compile_options(kp_treesitter PRIVATE -w)
target_include_directories(kp_treesitter
    PRIVATE ${KP_TREE_SITTER_RUNTIME}/src
    PUBLIC ${KP_TREE_SITTER_RUNTIME}/include)
target_compile_definitions(kp_treesitter PRIVATE _POSIX_C_SOURCE=200112L _DEFAULT_SOURCE)
set_source_files_properties(${KP_TREE_SITTER_RUNTIME}/src/lib.c PROPERTIES COMPILE_OPTIONS -O2)
target_link_libraries(kp_codeimport PRIVATE kp_treesitter)
