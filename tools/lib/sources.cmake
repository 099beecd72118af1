# Sources of the writers library, appended to QUORLIN_TOOLS_SOURCES.
list(APPEND QUORLIN_TOOLS_SOURCES
)
