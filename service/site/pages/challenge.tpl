{{%AUTOESCAPE context="HTML"}}
<p>Utmana upp till tre vänner. Blir de medlemmar med dig som tipsare får du en poäng i bonustävlingen.</p>
<form method="post" action="{{CHALLENGE_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
{{#LOGGED_IN}}
<p>Utmaningen skickas från <span class="hel">{{MEMBER_EMAIL}}</span>.</p>
{{/LOGGED_IN}}
{{#LOG_IN}}
<label for="email">Din e&#8209;postadress</label>
<input type="text" inputmode="email" name="email" id="email" value="{{EMAIL}}" maxlength="64" autocomplete="email" autocapitalize="off" spellcheck="false" required{{#LOGIN_WRONG}} aria-invalid="true" aria-describedby="fel"{{/LOGIN_WRONG}}>
<label for="password">Ditt lösenord</label>
<input type="password" name="password" id="password" value="" maxlength="64" autocomplete="current-password" required{{#LOGIN_WRONG}} aria-invalid="true" aria-describedby="fel"{{/LOGIN_WRONG}}>
{{/LOG_IN}}
{{#FRIEND}}
<label for="{{NAME}}">{{LABEL}}</label>
<input type="text" inputmode="email" name="{{NAME}}" id="{{NAME}}" value="" maxlength="64" autocomplete="off" autocapitalize="off" spellcheck="false"{{#REQUIRED}} required{{/REQUIRED}}{{#FRIENDS_WRONG}} aria-invalid="true" aria-describedby="fel"{{/FRIENDS_WRONG}}>
{{/FRIEND}}
<button type="submit" id="skicka">Skicka utmaningen</button>
</form>
