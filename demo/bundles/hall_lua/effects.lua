-- The lobby's effects step: a short sparkle through the effect player and a three-coin burst,
-- each logging its end.
local log = require('common.log')

local effects = {}

function effects.Run()
  AnimatorManager.inst:PlayEffect('lobby', 'sparkle',
    function(root) log.info('effect %s started', root.name) end,
    function(root) log.info('effect %s complete', root.name) end)
  local burst = HostCore.ResourceManager.LoadPrefab('lobby', 'coinburst')
  if not burst then
    log.warn('coin burst template missing')
    return
  end
  burst.node:GetComponent(HallCoinEffect):ActiveEffect(3, 0.2, function()
    log.info('coin burst: first coin arrived')
  end)
end

return effects
