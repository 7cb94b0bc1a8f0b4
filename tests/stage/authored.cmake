# Authored-file loader tests: zv_test(stage_authored_tests SOURCES ... LIBS zv_stage)
