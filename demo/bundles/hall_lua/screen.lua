-- A small lobby screen from the lobby's template, driven with the hand-written short cuts: the
-- title's text, the button's width and click handler, then a click delivered to it; and a
-- rich-text notice (a gradient run, an underline, the lobby's icon inline, a link) whose link is
-- clicked at its place once the notice has been laid out.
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
  screen.Notice(root)
end

-- Links find the pointer through the camera tagged "UICamera", so the screen is drawn by one.
function screen.Notice(root)
  local camNode = Engine.Node.New('UICamera')
  camNode.tag = 'UICamera'
  local camera = camNode:AddComponent(Engine.Camera)
  camera.orthographic = true
  camera.orthographicSize = 360
  camNode.transform.position = Vector3(0, 0, -10)
  local canvas = root.node:GetComponent(Engine.Canvas)
  canvas.renderMode = Engine.RenderMode.ScreenSpaceCamera
  canvas.worldCamera = camera
  canvas.planeDistance = 5

  local node = Engine.Node.New('Notice')
  node.transform:SetParent(root, false)
  local notice = node:AddComponent(RichText)
  notice.rectTransform.sizeDelta = Vector2(900, 80)
  -- Latin words: the built-in font has no CJK glyphs.
  notice.text = '<url=gift:88>Claim</url> <color=FFD700FFFF4500FF>daily reward</color> <u>today only</u> ' ..
    '<res=lobby:icon size=2>'
  notice.onLinkClick = function(arg) log.info('rich text link clicked: %s', arg) end
  Routine.Start(function()
    Routine.Frames(2)  -- the first frame gives the notice its font; the next one its picture
    log.info('rich text notice %dx%d, %d picture(s)', notice.preferredWidth, notice.preferredHeight,
      node.transform.childCount)
    -- The link opens the first line: a point just inside its left end, above the line's bottom.
    local r = notice.rectTransform.rect
    local world = node.transform:TransformPoint(Vector3(r.x + 10, r.y + r.height - notice.lineHeght + 8, 0))
    local at = camera:WorldToScreenPoint(world)
    local data = Engine.EventSystem.PointerData.New()
    data.position = Vector2(at.x, at.y)
    Engine.EventSystem.EventDelivery.Execute(node, 'click', data)
  end)
end

return screen
