# Service tests: zv_test(stage_services_tests SOURCES ... LIBS zv_stage)
