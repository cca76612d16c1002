# Applied to every target of the project.
function(game_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall              # the common set
    -Wextra            # unused parameters, sign comparisons and the like
    -Wpedantic         # no compiler extensions
    -Wshadow           # a local that hides a member or outer name
    -Wnon-virtual-dtor # a polymorphic base without a virtual destructor
    -Wold-style-cast   # casts say what they do
    -Woverloaded-virtual # a hook that hides the base's instead of overriding it
    -Wnull-dereference
    -Wformat=2
    -Wimplicit-fallthrough
  )
  if(GAME_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Tests dereference look-ups on purpose (a missing object fails the test either way), and at -O2
# GCC flags every such inlined path, and paths inside GoogleTest and the standard library too.
function(game_relax_test_warnings target)
  target_compile_options(${target} PRIVATE -Wno-null-dereference)
endfunction()
