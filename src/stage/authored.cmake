# Authored-file loader sources of zv_stage: target_sources(zv_stage PRIVATE ...)
