-- A small lobby screen from the lobby's template, driven with the hand-written short cuts: the
-- title's text, the button's width and click handler, then a click delivered to it.
local log = require('common.log')

local screen = {}

function screen.Show()
  local root = HostCore.ResourceManager.LoadPrefab('lobby', 'screen')
  if not root then
    log.warn('lobby screen template missing')
    return
  end
  root:SetText('Title', 'Welcome to the hall')
  local ok = root:FindChild('OkButton')
  ok.width = 300
  local button = ok:SubGet('Button')
  button.onClick = function(transform, data)
    log.info('button clicked: %s', transform.node.name)
  end
  Engine.EventSystem.EventDelivery.Execute(ok.node, 'click')
  log.info('title reads "%s", button %dx%d', root:FindChild('Title').text, ok.width, ok.height)
end

return screen
