# The demo access list of the build, read here and by the application settings (whose account gate
# is on by default only when the build gives a way through it). Included more than once: the cache
# entry is set the first time, the flag is worked out in each including folder.
# Demo access entries: "email|sha256-of-password|workspace name|workspace id|slug|user id|tier"
# joined by ";" (tier: free, pro or enterprise; an entry of six fields is "pro").
# The shipped list holds password digests only, so it lets no one in unless they know a password.
set(SKORVEL_SHIPPED_DEMO_ACCESS_CREDENTIALS
    "investor@skorvel.dev|fd4110e26ab6989ff08ba4a412c8ba2820a286ee1f29b517d21c64f1cee4ff86|Skorvel Demo|ws-demo-investor|skorvel-demo|usr_demo_investor|pro;partner@skorvel.dev|1d4b96d5018eb526c55445ad2938ca90caaa33767d98d036e2e09e4624eaa7c0|Partner Preview|ws-demo-partner|partner-preview|usr_demo_partner|pro;analyst@skorvel.dev|42d91fd524982dafb56173c936b82360fd0757ddef2847b477a1e82aa3438d03|Analyst Sandbox|ws-demo-analyst|analyst-sandbox|usr_demo_analyst|pro")
set(SKORVEL_DEMO_ACCESS_CREDENTIALS "${SKORVEL_SHIPPED_DEMO_ACCESS_CREDENTIALS}"
    CACHE STRING "Demo access entries of this build")
# A list given at configure time, other than the shipped one and not empty, is the build's own.
if(NOT SKORVEL_DEMO_ACCESS_CREDENTIALS STREQUAL "" AND
   NOT SKORVEL_DEMO_ACCESS_CREDENTIALS STREQUAL SKORVEL_SHIPPED_DEMO_ACCESS_CREDENTIALS)
  set(SKORVEL_HAS_OWN_DEMO_ACCESS_LIST_BOOL true)
else()
  set(SKORVEL_HAS_OWN_DEMO_ACCESS_LIST_BOOL false)
endif()
