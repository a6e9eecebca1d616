-- The lobby's command-socket step: a SocketClient to the demo's loopback command peer
-- (scripts/demo starts it and names its port in HALL_DEMO_CMD_PORT), which sends every command
-- back. Shows the connect event, a command built with ByteBuffer, the peer's answer read back
-- with ByteBuffer, and the close. Every message arrives at a frame's message drain.
local log = require('common.log')

local cmdsocket = {}

function cmdsocket.Run()
  local port = tonumber(os.getenv('HALL_DEMO_CMD_PORT') or '')
  if not port then
    log.info('command socket: no peer port given, step skipped')
    return
  end
  local waitFor = require('network').waitFor
  local seen = {}
  NotificationToLua.OnSocketMessage = function(client, code, payload)
    seen[#seen + 1] = {code = code, payload = payload}
  end

  local socket = SocketClient.New()
  socket:Connect('127.0.0.1', port)
  if not waitFor(function() return #seen >= 1 end, 300) or seen[1].code ~= -1 then
    log.warn('command socket: no connection to the peer')
    return
  end
  log.info('command socket event %d (connected), status %d', seen[1].code, socket.ConnectionStatus)

  local body = HostCore.ByteBuffer.New()
  body:WriteInt(1001)
  body:WriteString('大厅 lobby')
  body:WriteFloat(1.5)
  body:WriteLong(int64.new(2) ^ 40)
  socket:Send(201, HostCore.Util.ByteToLuaByteBuffer(body:ToBytes()), 1, 7)
  body:Close()

  if waitFor(function() return #seen >= 2 end, 300) then
    local answer = seen[2]
    local r = HostCore.ByteBuffer.New(answer.payload)
    log.info('command socket answer: command %d, %d bytes: %d %q %.1f %s', answer.code, #answer.payload,
      r:ReadInt(), r:ReadString(), r:ReadFloat(), tostring(r:ReadLong()))
  else
    log.warn('command socket: no answer from the peer')
  end
  socket:Close()
  log.info('command socket closed')
end

return cmdsocket
