-- A small event bus over the host's main-thread message center: a posted message reaches
-- its handler when Main drains the queue at the start of the next frame.
local events = {}

function events.on(name, fn) MessageCenter.Register(name, MessageFunc.New(fn)) end
function events.post(name, ...) MessageCenter.Post(name, ...) end

return events
