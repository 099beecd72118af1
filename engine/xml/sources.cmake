# Sources of this area, appended to TARKO_ENGINE_SOURCES.
list(APPEND TARKO_ENGINE_SOURCES
)
