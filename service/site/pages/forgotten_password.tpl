{{%AUTOESCAPE context="HTML"}}
<p>Skriv din e&#8209;postadress, så skickar vi en länk där du väljer ett nytt lösenord.</p>
<form method="post" action="{{FORGOTTEN_PASSWORD_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label for="mail">E&#8209;postadress</label>
<input type="text" inputmode="email" name="mail" id="mail" value="{{EMAIL}}" maxlength="64" autocomplete="email" autocapitalize="off" spellcheck="false" required>
<button type="submit" id="skicka">Skicka länk</button>
</form>
