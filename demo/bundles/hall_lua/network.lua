-- The lobby's network step: a tagged TCP connection to the demo's loopback peer (scripts/demo
-- starts it and names its port in HALL_DEMO_PEER_PORT). Shows the open event, the pushed
-- welcome, one request and its reply, and the close; each arrives at a UiLoop drain. Then the
-- same over WebSocket with the loopback WebSocket peer (its port in HALL_DEMO_WS_PORT), where
-- the reply reaches its callback directly.
local log = require('common.log')

local network = {}

local function waitFor(done, frames)
  for _ = 1, frames do
    if done() then return true end
    Routine.Frames(1)
  end
  return done()
end
network.waitFor = waitFor

local function overWebSocket()
  local port = os.getenv('HALL_DEMO_WS_PORT')
  if not port or port == '' then
    log.info('network: no WebSocket peer port given, step skipped')
    return
  end
  local seen = {}
  local args = IO.LauncherArgs.New()
  args.ConnectionStr = 'ws://127.0.0.1:' .. port .. '/'
  IO.WebSocketLauncher.Start('lobby-ws', args, function(event, arg, bytes)
    log.info('websocket %s (%s) %d bytes %q', event, arg, #bytes, bytes)
    seen[event] = true
  end)
  if not waitFor(function() return seen.OnOpen and seen.OnPush end, 300) then
    log.warn('websocket: no welcome from the peer')
    return
  end
  local reply
  IO.WebSocketLauncher.Request('lobby-ws', 'hello over websocket', function(err, data) reply = {err, data} end)
  waitFor(function() return reply ~= nil end, 300)
  if reply then log.info('websocket request answered: error %d, reply %q', reply[1], reply[2]) end
  IO.WebSocketLauncher.Stop('lobby-ws')
  waitFor(function() return seen.OnClose end, 300)
end

local function overTcp()
  local port = os.getenv('HALL_DEMO_PEER_PORT')
  if not port or port == '' then
    log.info('network: no peer port given, step skipped')
    return
  end

  local seen = {}
  local args = IO.LauncherArgs.New()
  args.ConnectionStr = '127.0.0.1:' .. port
  IO.Launcher.Start('lobby', args, function(event, arg, bytes)
    log.info('network %s (%s) %d bytes %q', event, arg, #bytes, bytes)
    seen[event] = true
  end)
  if not waitFor(function() return seen.OnOpen and seen.OnPush end, 300) then
    log.warn('network: no welcome from the peer')
    return
  end

  local reply
  IO.Launcher.Request('lobby', 'hello from the lobby', function(err, data) reply = {err, data} end)
  waitFor(function() return reply ~= nil end, 300)
  if reply then log.info('network request answered: error %d, reply %q', reply[1], reply[2]) end

  IO.Launcher.Stop('lobby')
  waitFor(function() return seen.OnClose end, 300)
end

function network.Run()
  -- Nothing in the host makes the main-thread loop: the lobby places it.
  local node = Engine.Node.New('UiLoop')
  Engine.Object.DontDestroyOnLoad(node)
  node:AddComponent(IO.UiLoop).DispatchInterval = 0.1
  overTcp()
  overWebSocket()
  require('cmdsocket').Run()
end

return network
