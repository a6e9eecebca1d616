-- Every demo line goes through the host's log, tagged so the steps stand out.
local Util = HostCore.Util

local log = {}

function log.info(fmt, ...) Util.Log('[demo] ' .. string.format(fmt, ...)) end
function log.warn(fmt, ...) Util.LogWarning('[demo] ' .. string.format(fmt, ...)) end

return log
