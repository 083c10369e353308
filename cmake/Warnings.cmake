# Warnings for our own targets; third-party headers come in as SYSTEM includes.
# Shadowing is checked among locals only: fields carry no prefix, so constructor parameters share their names.
# -Wnull-dereference is left out: with optimisation GCC reports it on inlined standard-library and event code
# that cannot be null; the sanitizer build catches real null dereferences when they happen.
function(moorwake_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
  if(MOORWAKE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
