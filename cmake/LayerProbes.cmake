# Probes of the layers: each compiles one include from inside one layer. CTest builds each
# probe on its own; a probe of an upward include passes when the compiler cannot find the
# header, and a probe of a downward include, the control, passes when it compiles, so a
# probe that fails for another reason than the layers shows as a failure.
#
# crafter_layer_probe(NAME LAYER INCLUDE REACHABLE|UNREACHABLE)
function(crafter_layer_probe name layer header expectation)
  set(source "${CMAKE_BINARY_DIR}/layer-probes/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n" @ONLY)
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL "${source}")
  target_link_libraries(layer_probe_${name} PRIVATE ${layer})
  add_test(NAME LayerProbe.${name}
    COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target layer_probe_${name})
  # The probes share the build folder's ninja log, so they run one at a time.
  set_tests_properties(LayerProbe.${name} PROPERTIES RESOURCE_LOCK build_folder)
  string(REPLACE "." "\\." header_pattern "${header}")
  if(expectation STREQUAL "UNREACHABLE")
    # GCC says "X: No such file or directory", clang "'X' file not found". With a pass
    # pattern, CTest ignores the exit status, so the pattern alone decides.
    set_tests_properties(LayerProbe.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header_pattern}'?:? (No such file or directory|file not found)")
  else()
    set_tests_properties(LayerProbe.${name} PROPERTIES
      FAIL_REGULAR_EXPRESSION "error")
  endif()
endfunction()

# Upward includes: each layer asks for a header of a layer above it.
crafter_layer_probe(EngineIncludesTheModel crafter_engine "game/core/Game.h" UNREACHABLE)
crafter_layer_probe(EngineIncludesTheApp crafter_engine "app/GameSession.h" UNREACHABLE)
crafter_layer_probe(ModelIncludesTheView crafter_model "game/ui/GameUI.h" UNREACHABLE)
crafter_layer_probe(ModelIncludesTheScene crafter_model "game/scene/GameScene.h" UNREACHABLE)
crafter_layer_probe(ViewIncludesTheApp crafter_view "app/GameSession.h" UNREACHABLE)
# Downward includes, which the layers are for.
crafter_layer_probe(ModelIncludesTheEngine crafter_model "engine/runtime/Engine.h" REACHABLE)
crafter_layer_probe(ViewIncludesTheModel crafter_view "game/core/Game.h" REACHABLE)
crafter_layer_probe(AppIncludesTheScene crafter_app "game/scene/GameScene.h" REACHABLE)
